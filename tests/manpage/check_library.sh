# The library's manual pages (man/*.3): each renders without a single groff warning, is not
# empty, has a NAME line that whatis can read ("name \- description") and, when a version is
# given, names it in its .TH line; every page another page refers to as name(3) exists; and every
# header that valdemo.3 lists under FILES exists in the tree, at least one of them a validation
# header.
#   check_library.sh MAN_DIR INCLUDE_DIR [VERSION]     exits 77 (skipped) without groff
man_dir=$1
include_dir=$2
version=$3
command -v groff >/dev/null 2>&1 || { echo "groff not found: skipped"; exit 77; }
[ -d "$man_dir" ] || { echo "FAIL: no folder $man_dir"; exit 1; }
[ -d "$include_dir/valdemo" ] || { echo "FAIL: no folder $include_dir/valdemo"; exit 1; }
fail=0

shopt -s nullglob
pages=("$man_dir"/*.3)
[ ${#pages[@]} -gt 0 ] || { echo "FAIL: no page in $man_dir"; exit 1; }

for page in "${pages[@]}"; do
    name=$(basename "$page" .3)

    # The style checks of groff's man macros (CHECKSTYLE, where groff has them) and every
    # warning category.
    if ! warnings=$(groff -man -ww -z -rCHECKSTYLE=3 "$page" 2>&1); then
        echo "FAIL: $name(3): groff failed: $warnings"
        fail=1
        continue
    fi
    [ -z "$warnings" ] || { echo "FAIL: $name(3): groff warnings:"; echo "$warnings"; fail=1; }

    # Empty: once the header and footer lines and the section headings are taken away, nothing
    # is left but the NAME line.
    text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null | sed '/^[[:space:]]*$/d' | sed '1d;$d' |
        grep '^[[:space:]]')
    [ "$(printf '%s\n' "$text" | grep -c '[[:alnum:]]')" -gt 1 ] ||
        { echo "FAIL: $name(3) renders as an empty page"; fail=1; }

    # The line after .SH NAME: the page's own name, then "\-" and a description.
    sed -n '/^\.SH NAME/{n;p;q}' "$page" | grep -q "^$name \\\\- [^ ]" ||
        { echo "FAIL: $name(3): the NAME line is not \"$name \\- description\""; fail=1; }

    if [ -n "$version" ]; then
        grep -q "^\.TH [^ ]* 3 .*\"valdemo $version\"" "$page" ||
            { echo "FAIL: $name(3): the .TH line does not name valdemo $version"; fail=1; }
    fi

    # References to the library's own pages, e.g. ".BR valdemo_stream (3)".
    while read -r ref; do
        [ -f "$man_dir/$ref.3" ] || { echo "FAIL: $name(3) refers to $ref(3), which is missing"; fail=1; }
    done < <(sed -n 's/^\.BR* \(\\%\)\{0,1\}\(valdemo[a-z_]*\) (3).*/\2/p' "$page" | sort -u)
done

# The headers valdemo.3 lists under FILES, as <valdemo/...h>: each exists under INCLUDE_DIR
# (version.h is generated, from version.h.in).
overview=$man_dir/valdemo.3
if [ ! -f "$overview" ]; then
    echo "FAIL: no valdemo.3 in $man_dir"
    fail=1
else
    headers=$(sed -n '/^\.SH FILES/,/^\.SH /p' "$overview" | sed 's/\\%//g' |
        grep -o '<valdemo/[a-z_/]*\.h>' | tr -d '<>' | sort -u)
    printf '%s\n' "$headers" | grep -q '^valdemo/validation/' ||
        { echo "FAIL: valdemo(3) lists no header of valdemo/validation/ under FILES"; fail=1; }
    for header in $headers; do
        [ -f "$include_dir/$header" ] || [ -f "$include_dir/$header.in" ] ||
            { echo "FAIL: valdemo(3) lists $header, which is not in $include_dir"; fail=1; }
    done
fi

[ $fail -ne 0 ] || echo "${#pages[@]} pages checked"
exit $fail
