# A resize while the menu is open keeps the item the user moved to: Down twice, another resize,
# Enter opens String Lookup and not the first item.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# The item of the open menu drawn highlighted: the one whose row carries other renditions than
# the rows of the other items (capture-pane -e keeps the SGR sequences). Items are found by their
# names after the hot letter, which has a rendition of its own, and named so: "ilter" is Filter.
highlighted() {
    local screen item sig
    local -A sigs count
    screen=$(e2e_tmux capture-pane -p -e -t e2e)
    for item in "ilter" "ange" "tring Lookup" "icture" "ore pictures" "erived classes"; do
        sig=$(grep -F -- "$item" <<<"$screen" | head -1 | grep -o $'\e\\[[0-9;]*m' | tr -d '\n\033')
        sigs[$item]="sig:$sig"
        count[sig:$sig]=$((${count[sig:$sig]:-0} + 1))
    done
    for item in "${!sigs[@]}"; do
        [ "${count[${sigs[$item]}]}" = 1 ] && echo "$item"
    done
}
_highlight_is() { [ "$(highlighted)" = "$1" ]; }

# resize W H: the window to W x H, then waits until the program has drawn the new size.
resize() {
    e2e_tmux resize-window -t e2e -x "$1" -y "$2" || e2e_fail "tmux could not resize to $1x$2"
    e2e_wait_row $(($2 - 1)) "Alt-X Exit" || e2e_fail "status line not on the last row at $1x$2"
}

e2e_start_app
e2e_keys F10
e2e_wait_for "String Lookup" || e2e_fail "F10 did not open the menu"
e2e_poll _highlight_is "ilter" || e2e_fail "highlight on '$(highlighted)', not on Filter"
resize 100 30
e2e_keys Down Down
e2e_poll _highlight_is "tring Lookup" || e2e_fail "highlight on '$(highlighted)' after Down Down"
resize 90 27
_highlight_is "tring Lookup" || e2e_fail "the resize moved the highlight to '$(highlighted)'"
e2e_keys Enter
e2e_wait_for "String Lookup Validators" || e2e_fail "Enter did not open the String Lookup dialog"
e2e_keys Escape
e2e_wait_gone "String Lookup Validators" || e2e_fail "Esc did not close the dialog"
e2e_keys M-x
e2e_expect_clean_exit
