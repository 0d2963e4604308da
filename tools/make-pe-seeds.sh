#!/usr/bin/env bash
# Builds the small PE files that seed the PE reader's fuzz target (common/fuzz/seeds/pe_read/)
# with mingw-w64: for both widths, a DLL exporting functions, a DLL importing it, and a
# program importing both with an RCDATA resource; and a hostile resource tree written byte by
# byte. The files are a few KB each.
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
# A resource tree that claims more than its 4 KB hold: a root whose 100 named entries lead back
# to the root itself, all named by one 900-character string, beside 100 resources. Read as it
# claims it copies the name for each of 40,000 resources; the reader refuses it as a loop.
python3 - "$out/hostile-shared-tree.dll" <<'PY'
import struct, sys
K, L = 100, 900
root = bytearray(16 + 16 * K)
struct.pack_into('<HH', root, 12, K, K)
name_at = len(root)
name = struct.pack('<H', L) + b'N\0' * L
data_at = (name_at + len(name) + 3) & ~3
for i in range(K):
    struct.pack_into('<II', root, 16 + 8 * i, 0x80000000 | name_at, 0x80000000)
    struct.pack_into('<II', root, 16 + 8 * (K + i), 16, data_at)
section = root + name
section += b'\0' * (data_at - len(section))
section += struct.pack('<IIII', 0x1000 + data_at + 16, 4, 0, 0) + b'seed'
image = bytearray(0x200)
image[0:2] = b'MZ'
struct.pack_into('<I', image, 60, 64)
image[64:68] = b'PE\0\0'
struct.pack_into('<HH', image, 68, 0x14C, 1)
struct.pack_into('<HH', image, 84, 224, 0)
struct.pack_into('<H', image, 88, 0x10B)
struct.pack_into('<I', image, 64 + 24 + 92, 16)
struct.pack_into('<II', image, 64 + 24 + 96 + 16, 0x1000, len(section))
header = 64 + 24 + 224
image[header:header + 5] = b'.rsrc'
struct.pack_into('<IIII', image, header + 8, len(section), 0x1000, len(section), 0x200)
open(sys.argv[1], 'wb').write(image + section)
PY
ls -l "$out"
