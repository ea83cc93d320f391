# The synopses agree: the manual page's SYNOPSIS (italics read as capitals) is the usage of
# "valdemo --help" line for line, and the usage of "valdemo check --help" and "valdemo try --help"
# is that usage's lines of the form.
#   synopsis.sh PAGE BINARY     exits 77 (skipped) without groff
page=$1
bin=$2
command -v groff >/dev/null 2>&1 || { echo "groff not found: skipped"; exit 77; }
fail=0

# The usage lines of a --help output, without "Usage: " and the indentation.
usage() { awk 'NR == 1 && /^Usage: / || NR > 1 && /^       [^ ]/ { sub(/^(Usage:)? +/, ""); print; next } { exit }'; }

# Overstruck output: "_\bx" is an italic x, "x\bx" a bold one.
page_synopsis=$(groff -man -Tascii -P-c -rLL=200n "$page" |
    sed -e 's/_\x08\(.\)/\U\1/g' -e 's/.\x08//g' |
    sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/{/^[A-Z]/d;/^ *$/d;s/^ *//;p}')
help_synopsis=$("$bin" --help | usage)
[ -n "$help_synopsis" ] || { echo "FAIL: no usage in '$bin --help'"; exit 1; }
if [ "$page_synopsis" != "$help_synopsis" ]; then
    echo "FAIL: the manual page's synopsis differs from the usage of --help:"
    diff <(printf '%s\n' "$page_synopsis") <(printf '%s\n' "$help_synopsis")
    fail=1
fi
for form in check try; do
    own=$("$bin" "$form" --help | usage)
    expected=$(printf '%s\n' "$help_synopsis" | grep "^valdemo $form ")
    [ -n "$own" ] && [ "$own" = "$expected" ] ||
        { echo "FAIL: the usage of '$form --help' is '$own', not '$expected'"; fail=1; }
done
exit $fail
