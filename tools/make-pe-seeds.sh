#!/usr/bin/env bash
# Builds the small PE files that seed the PE reader's fuzz target (common/fuzz/seeds/pe_read/)
# with mingw-w64: for both widths, a DLL exporting functions, a DLL importing it, and a
# program importing both with an RCDATA resource. The files are a few KB each.
set -euo pipefail
out=$(cd "$(dirname "$0")/.." && pwd)/common/fuzz/seeds/pe_read
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat > c.c <<'C'
__declspec(dllexport) int c_func(void) { return 3; }
int DllEntry(void* h, unsigned r, void* p) { (void)h; (void)r; (void)p; return 1; }
C
cat > a.c <<'C'
int c_func(void);
__declspec(dllexport) int a_func(void) { return c_func() + 1; }
__declspec(dllexport) int DllRegisterServer(void) { return 0; }
int DllEntry(void* h, unsigned r, void* p) { (void)h; (void)r; (void)p; return 1; }
C
cat > app.c <<'C'
int a_func(void);
int c_func(void);
int start(void) { return a_func() + c_func(); }
C
echo '7 RCDATA { "seed" }' > app.rc
mkdir -p "$out"
for arch in i686 x86_64; do
  entry=""; [ "$arch" = i686 ] && entry="_"
  cc=$arch-w64-mingw32-gcc
  $cc -shared -nostdlib -s -Wl,-e,${entry}DllEntry -o libc.dll c.c
  $cc -shared -nostdlib -s -Wl,-e,${entry}DllEntry -o liba.dll a.c libc.dll
  $arch-w64-mingw32-windres -O coff -o app.res app.rc
  $cc -nostdlib -s -Wl,-e,${entry}start -o app.exe app.c app.res liba.dll libc.dll
  cp libc.dll "$out/$arch-exports.dll"
  cp liba.dll "$out/$arch-imports-exports.dll"
  cp app.exe "$out/$arch-imports-resources.exe"
done
ls -l "$out"
