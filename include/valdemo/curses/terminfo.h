// The terminal description, through the terminfo library alone (no curses screens): looking a
// type up, its strings, flags and numbers, the expansion of parameterised strings (tiparm), the
// renderer's capability table and the keys the description names. Every string handed out,
// expanded or not, is without its padding marks (withoutPadding in valdemo/terminal/term_caps.h).
//
// Apart from lookUpTerminal, these read the description openTerminal loaded.
#pragma once

#include <string>

#include <valdemo/curses/terminal_environment.h>
#include <valdemo/export.h>
#include <valdemo/terminal/term_caps.h>

namespace valdemo {

class TKeyDecoder;

// What terminfo says of `term`, keeping its description loaded when it is found (lookup ==
// found) until closeTerminal or the next openTerminal.
VALDEMO_API TTermDescription openTerminal(const char* term);
VALDEMO_API void closeTerminal();
// What terminfo says of `term`, without keeping its description.
VALDEMO_API TTermDescription lookUpTerminal(const char* term);

// A string capability, "" when the terminal lacks it.
VALDEMO_API std::string terminfoText(const char* name);
VALDEMO_API bool terminfoFlag(const char* name);
// A numeric capability, -1 when the terminal lacks it.
VALDEMO_API int terminfoNumber(const char* name);
// The RGB flag of direct-colour descriptions, or the Tc flag: the terminal shows direct colour.
VALDEMO_API bool terminfoRgb();
// Whether the terminal can set colours at all: it names its colours and pairs and can set both
// colours.
VALDEMO_API bool terminfoCanSetColours();

class VALDEMO_API TTerminfoExpander : public TCapabilityExpander {
  public:
    std::string expand(const std::string& capability, int p1, int p2) const override;
};

// The renderer's capability table, its parameterised strings expanded by `expander`. `colours`
// (as terminalColours gives it) becomes 0 when the terminal has no way to set both colours.
VALDEMO_API TTermCaps terminfoCaps(int& colours, const TCapabilityExpander& expander);

// Adds the key sequences the description names to the decoder's own table.
VALDEMO_API void addTerminfoKeys(TKeyDecoder& decoder);

}  // namespace valdemo
