/*
 * Removes padding marks from capability strings and expands parameterised ones through the
 * expander in caps.
 */
#include <valdemo/terminal/term_caps.h>

namespace valdemo {

std::string withoutPadding(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
            const std::size_t end = s.find('>', i);
            // "a$<5>b" becomes "ab": i jumps to the '>' and the loop steps past it. An unclosed
            // "$<" stays as text.
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::string expandCapability(const TTermCaps& caps, const std::string& cap, int p1, int p2) {
    if (cap.empty() || caps.expander == nullptr) return {};
    return caps.expander->expand(cap, p1, p2);
}

}  // namespace valdemo
