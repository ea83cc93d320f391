// The pictures of the picture fuzzer's seed corpus (VALDEMO_PICTURE_CORPUS, a compile
// definition of the tests that use it): each file is a length byte, then the picture.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace valdemo {

inline std::vector<std::string> corpusPictures() {
    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(VALDEMO_PICTURE_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (bytes.empty()) continue;
        const std::size_t n = static_cast<unsigned char>(bytes[0]);
        pictures.push_back(bytes.substr(1, n).c_str());
    }
    return pictures;
}

}  // namespace valdemo
