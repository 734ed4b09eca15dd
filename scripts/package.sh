#!/usr/bin/env bash
# Installs the normal build into a scratch prefix and checks it, then builds the Debian package,
# checks it with lintian, installs it on this machine, runs the installed tool and removes the
# package again. Needs a finished build in build/ (scripts/build.sh) and root or sudo.
#   scripts/package.sh            the checks above; the package stays in build/package/
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
[ -x "$build/bin/tarnwick-cli" ] || { echo "no $build/bin/tarnwick-cli: run scripts/build.sh first" >&2; exit 1; }
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The tools write their per-user files into the scratch folder, not into the caller's home.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_DATA_HOME=$scratch/home/data
mkdir -p "$HOME"
rules=lib/udev/rules.d/70-tarnwick.rules

check_rules() {  # check_rules <rules file>: one line per identity of the built catalogue
    cmp -s "$1" "$build/bin/udev/70-tarnwick.rules" || { echo "FAIL: $1 differs from the built rules" >&2; exit 1; }
}

echo "== cmake --install into a prefix"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in tarnwick tarnwick-b tarnwick-cli; do
    [ -x "$prefix/bin/$program" ] || { echo "FAIL: bin/$program not installed" >&2; exit 1; }
done
check_rules "$prefix/$rules"
# Away from the build tree, the programs find their data in share/tarnwick/.
"$prefix/bin/tarnwick-cli" --simulate read >/dev/null
"$prefix/bin/tarnwick" --version

echo "== Debian package"
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/tarnwick_*.deb)
echo "$deb: $(du -k "$deb" | cut -f1) kB"
dpkg-deb -f "$deb" Package Version Installed-Size Depends Recommends
dpkg-deb -f "$deb" Recommends | grep -q fonts-noto-cjk || { echo "FAIL: the package does not recommend the CJK fonts" >&2; exit 1; }
echo "== lintian"
lintian_log=$scratch/lintian.log
lintian --tag-display-limit 0 "$deb" >"$lintian_log" 2>&1 || true
cat "$lintian_log"
if grep -q '^E: ' "$lintian_log"; then
    echo "FAIL: lintian reports errors" >&2
    exit 1
fi

echo "== install, run, remove"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "$(realpath "$deb")" 2>&1 |
    grep -E '^(Unpacking|Setting up|E:)' || true
dpkg-query -W -f='installed: ${Package} ${Version} ${Status}\n' tarnwick
check_rules "/usr/$rules"
/usr/bin/tarnwick-cli --version
/usr/bin/tarnwick-cli --simulate read >/dev/null && echo "/usr/bin/tarnwick-cli --simulate read: ok"
"${sudo_cmd[@]}" apt-get remove -y tarnwick 2>&1 | grep -E '^(Removing|E:)' || true
[ ! -e /usr/bin/tarnwick-cli ] || { echo "FAIL: the package did not remove its programs" >&2; exit 1; }
echo "package checks passed"
