#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libsqlite3-0 qt6-qpa-plugins; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

if command -v lintian >/dev/null; then
  lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log"; fail "lintian reports an error"; }
  cat "$work/lintian.log"
else
  fail "lintian is not installed (scripts/setup.sh installs it)"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
for path in usr/bin/talvo-host usr/bin/talvo-sql usr/bin/talvo-admin usr/lib/talvo/libtalvo_solicitacao_compra.so \
            usr/share/applications/talvo-host.desktop usr/share/icons/hicolor/scalable/apps/talvo.svg \
            usr/share/doc/talvo-solicitacao-compra/copyright; do
  [ -e "$root/$path" ] || fail "the package lacks /$path"
done

# A user's session of its own: no settings, no display, nothing of the machine's.
home="$work/home"
mkdir -p "$home"
clean_env=(env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$work")

# --help and --version in a terminal without a display.
"${clean_env[@]}" "$root/usr/bin/talvo-host" --help >"$work/help.txt" || fail "talvo-host --help"
for option in --database --user --language --company --modeless --module --verbose --close-after --version --help; do
  grep -q -- "$option" "$work/help.txt" || fail "talvo-host --help does not list $option"
done
[ "$("${clean_env[@]}" "$root/usr/bin/talvo-host" --version)" = "talvo-host $version" ] || fail "talvo-host --version"
[ "$("${clean_env[@]}" "$root/usr/bin/talvo-sql" --version)" = "talvo-sql $version" ] || fail "talvo-sql --version"
"${clean_env[@]}" "$root/usr/bin/talvo-sql" --help | grep -q -- "--create-demo" || fail "talvo-sql --help"
"${clean_env[@]}" "$root/usr/bin/talvo-admin" --help | grep -q -- "--company" || fail "talvo-admin --help"

# A company's own empty suite made by the unpacked tool: private, and checked well.
"${clean_env[@]}" "$root/usr/bin/talvo-admin" create "$work/empresa.db" --company 1 "Empresa" --admin ANA \
  >"$work/create.txt" 2>&1 || { cat "$work/create.txt"; fail "talvo-admin create"; }
[ "$(stat -c %a "$work/empresa.db")" = 600 ] || fail "the new suite's mode is $(stat -c %a "$work/empresa.db"), not 600"
"${clean_env[@]}" "$root/usr/bin/talvo-admin" check "$work/empresa.db" >"$work/check.txt" 2>&1 \
  || { cat "$work/check.txt"; fail "talvo-admin check"; }

# First start: the demo database is created, private, and the user is told once.
run_host() {
  "${clean_env[@]}" QT_QPA_PLATFORM=offscreen "$root/usr/bin/talvo-host" --verbose --close-after 1500
}
run_host >"$work/first.txt" 2>&1 || { cat "$work/first.txt"; fail "the unpacked host failed on first start"; }
grep -q "module released and unloaded" "$work/first.txt" || { cat "$work/first.txt"; fail "the module did not open and close"; }
grep -q "banco de demonstração" "$work/first.txt" || fail "the first start did not say it created the demo database"
db="$home/.local/share/talvo/demo.db"
[ -f "$db" ] || fail "no demo database at $db"
[ "$(stat -c %a "$db")" = 600 ] || fail "demo database mode $(stat -c %a "$db"), not 600"
[ "$(stat -c %a "$(dirname "$db")")" = 700 ] || fail "demo folder is not private"
run_host >"$work/second.txt" 2>&1 || { cat "$work/second.txt"; fail "the unpacked host failed on second start"; }
if grep -q "banco de demonstração" "$work/second.txt"; then fail "the second start repeated the first-start notice"; fi

# A configured server is never replaced by a demo database, even when it is missing.
other="$work/other-home"
mkdir -p "$other"
if env -i HOME="$other" PATH=/usr/bin:/bin LANG=C.UTF-8 TALVO_SERVER_NAME="$work/missing.db" QT_QPA_PLATFORM=offscreen \
     "$root/usr/bin/talvo-host" --close-after 1500 >"$work/configured.txt" 2>&1; then
  fail "the host started without its configured database"
fi
grep -q "missing.db" "$work/configured.txt" || { cat "$work/configured.txt"; fail "no message naming the missing database"; }
[ ! -e "$other/.local/share/talvo/demo.db" ] || fail "a demo database was created although a server is configured"
echo "package $(basename "$deb") passed"
