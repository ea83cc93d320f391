# check_library.sh against the real pages and against copies of them with one fault each: the
# real pages pass, and each fault fails the check with a message that names it.
#   check_library_test.sh CHECK_SCRIPT MAN_DIR INCLUDE_DIR VERSION     exits 77 without groff
check=$1
man_dir=$2
include_dir=$3
version=$4
command -v groff >/dev/null 2>&1 || { echo "groff not found: skipped"; exit 77; }
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail=0

# A fresh copy of the pages for one case.
pages() {
    rm -rf "$work/man"
    mkdir "$work/man" && cp "$man_dir"/*.3 "$work/man/"
}

# expect_fail CASE TEXT: the check of the copy fails, and its output contains TEXT.
expect_fail() {
    local output status
    output=$(bash "$check" "$work/man" "$include_dir" "$version" 2>&1)
    status=$?
    if [ $status -ne 1 ]; then
        echo "FAIL: $1: the check exited $status, not 1"
        fail=1
    elif ! printf '%s\n' "$output" | grep -qF -- "$2"; then
        echo "FAIL: $1: the check did not say \"$2\":"
        printf '%s\n' "$output"
        fail=1
    fi
}

output=$(bash "$check" "$man_dir" "$include_dir" "$version" 2>&1) ||
    { echo "FAIL: the pages of the tree do not pass:"; printf '%s\n' "$output"; fail=1; }

pages
printf '.XY unknown macro\n' >>"$work/man/valdemo_stream.3"
expect_fail "a groff warning" "valdemo_stream(3): groff warnings"

pages
printf '.TH VALDEMO_EMPTY 3 2027-01-02 "valdemo %s" "Library Functions Manual"\n.SH NAME\nvaldemo_empty \\- nothing\n' \
    "$version" >"$work/man/valdemo_empty.3"
expect_fail "an empty page" "valdemo_empty(3) renders as an empty page"

pages
sed -i '/^\.SH NAME/{n;s/ \\- / /}' "$work/man/valdemo_reporter.3"
expect_fail "a NAME line without its dash" "valdemo_reporter(3): the NAME line"

pages
sed -i "s/\"valdemo $version\"/\"valdemo 0.0.0\"/" "$work/man/valdemo_picture.3"
expect_fail "another version" "valdemo_picture(3): the .TH line does not name valdemo $version"

pages
printf '.BR valdemo_nothing (3)\n' >>"$work/man/valdemo_validators.3"
expect_fail "a reference to a missing page" "refers to valdemo_nothing(3)"

pages
sed -i 's|<valdemo/validation/validator.h>|<valdemo/validation/no_such_header.h>|' "$work/man/valdemo.3"
expect_fail "a missing header under FILES" "lists valdemo/validation/no_such_header.h"

pages
sed -i '/^\.SH FILES/,/^\.SH /s|valdemo/validation/|valdemo/elsewhere/|' "$work/man/valdemo.3"
expect_fail "no validation header under FILES" "lists no header of valdemo/validation/"

pages
rm "$work/man/valdemo.3"
expect_fail "no overview page" "no valdemo.3"

[ $fail -ne 0 ] || echo "the check passes the pages and catches each fault"
exit $fail
