# Control strings reaching the program from the terminal, pasted or sent as replies, type nothing
# into the focused line; typed keys around them still arrive, and Alt+Shift+X still quits.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app
e2e_open_dialog "String Lookup" s 8 "String Lookup Validators"
e2e_wait_row 10 "CPUs:  Intel386 " || e2e_fail "line 1: '$(e2e_row 10)'"
e2e_keys C-y
e2e_wait_row 10 "CPUs:  " || e2e_fail "line 1 not emptied: '$(e2e_row 10)'"

# hex STRING: the bytes of STRING as hex for e2e_bytes.
hex() { printf '%s' "$1" | od -An -tx1 -v; }

# Pasted: a title string ended by BEL and a hyperlink ended by ST, around typed text.
e2e_tmux set-buffer -b e2e-osc "$(printf 'a\033]0;pasted title\007b\033]8;;http://x.y/\033\\c')"
e2e_tmux paste-buffer -d -b e2e-osc -t e2e
# Replies as a terminal sends them: a colour (OSC), a setting (DCS), APC and PM.
# shellcheck disable=SC2046
e2e_bytes $(hex "$(printf '\033]11;rgb:0000/0000/0000\033\\\033P1$r0m\033\\\033_G;OK\033\\\033^pm\007d')")
e2e_text "e"
e2e_wait_row 10 "CPUs:  abcde " || e2e_fail "line 1: '$(e2e_row 10)'"

e2e_keys Escape
e2e_wait_gone "String Lookup Validators" || e2e_fail "Esc did not close the dialog"
e2e_keys M-X
e2e_expect_clean_exit
