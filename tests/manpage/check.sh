# The manual page: renders without a single groff warning, names the program's version, and
# documents every option and command the program's own usage mentions.
#   check.sh PAGE BINARY VERSION     exits 77 (skipped) without groff
page=$1
bin=$2
version=$3
command -v groff >/dev/null 2>&1 || { echo "groff not found: skipped"; exit 77; }
fail=0

warnings=$(groff -man -ww -z "$page" 2>&1) || { echo "FAIL: groff failed: $warnings"; exit 1; }
[ -z "$warnings" ] || { echo "FAIL: groff warnings:"; echo "$warnings"; fail=1; }

grep -q "^\.TH VALDEMO 1 .*\"valdemo $version\"" "$page" ||
    { echo "FAIL: the .TH line does not name valdemo $version"; fail=1; }

usage=$("$bin" --help) || { echo "FAIL: $bin --help failed"; exit 1; }
for option in $(printf '%s\n' "$usage" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$(printf '%s' "$option" | sed 's/-/\\-/g')" "$page" ||
        { echo "FAIL: $option is not in the manual page"; fail=1; }
done
for command in $(printf '%s\n' "$usage" | sed -n 's/^ *\(Usage: \)\{0,1\}valdemo \([a-z][a-z]*\).*/\2/p' | sort -u); do
    grep -q "^\.SY \"valdemo $command\"" "$page" ||
        { echo "FAIL: 'valdemo $command' has no synopsis"; fail=1; }
done
printf '%s\n' "$usage" | grep -q "valdemo(1)" || { echo "FAIL: --help does not point to valdemo(1)"; fail=1; }
exit $fail
