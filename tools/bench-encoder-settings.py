"""Sizes of the build benchmark's corpus under encoder settings the setup format could or could
not carry, against the settings a build uses.

Every file is compressed alone as a raw LZMA2 stream, as a build stores it (a dictionary just
covering a smaller file, 16 MB at most), and the sizes are summed over the distinct contents
(a build compresses a repeated file once) and over every file (a setup stores each entry's
data, so a repeated file's data stands in it again). Variants:
  build         what a build uses: lc 3, lp 0, pb 2, binary-tree match finder (4 bytes),
                normal mode, nice length = word size 32, depth 16 + 32 / 2
  word 273      the largest word size the configuration offers (nice length 273)
  depth 512     a deeper match search (a setting the format never sees)
  extreme       liblzma's preset 9 with its extreme flag, at the same dictionary (nice length
                273, depth 512: what a "HIGH" preset could take)
  lc/lp/pb ...  other literal and position settings (the LZMA header carries them; the LZMA2
                header has only the dictionary code, so these stand in LZMA2's chunk headers)
  bcj x86       the x86 branch converter before LZMA2 (nothing in a setup's header could tell
                the setup engine to undo it)
  solid         the distinct contents in one stream (what a solid compressor does; the setup
                layout has one stream per file)
Usage: [JOBS=2] python3 tools/bench-encoder-settings.py [files]   (default 10,000, the corpus of
tools/bench-build.sh; run from the top of the tree; JOBS processes compress at once)
"""
import hashlib
import lzma
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import bench_project  # noqa: E402

DICT, WORD = 1 << 24, 32


def dictionary_for(size):
    if size >= DICT:
        return DICT
    d = 4096
    while d < size:
        d <<= 1
    return min(d, DICT)


def lzma2(size, **changes):
    options = {"id": lzma.FILTER_LZMA2, "dict_size": dictionary_for(size), "lc": 3, "lp": 0, "pb": 2,
               "mode": lzma.MODE_NORMAL, "nice_len": WORD, "mf": lzma.MF_BT4, "depth": 16 + WORD // 2}
    options.update(changes)
    return [options]


def extreme(size):
    return [{"id": lzma.FILTER_LZMA2, "preset": 9 | lzma.PRESET_EXTREME, "dict_size": dictionary_for(size)}]


VARIANTS = {
    "build": lambda size: lzma2(size),
    "word 273": lambda size: lzma2(size, nice_len=273),
    "depth 512": lambda size: lzma2(size, depth=512),
    "extreme": extreme,
    "lc 4 lp 0 pb 0": lambda size: lzma2(size, lc=4, pb=0),
    "lc 3 lp 0 pb 0": lambda size: lzma2(size, pb=0),
    "lc 1 lp 0 pb 2": lambda size: lzma2(size, lc=1),
    "bcj x86": lambda size: [{"id": lzma.FILTER_X86}] + lzma2(size),
}


def sizes_of(path):
    data = open(path, "rb").read()
    return [len(lzma.compress(data, format=lzma.FORMAT_RAW, filters=make(len(data)))) for make in VARIANTS.values()]


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    paths = bench_project.gather(count)
    first_of = {}
    distinct = []
    for path in paths:
        digest = hashlib.sha256(open(path, "rb").read()).digest()
        if digest not in first_of:
            first_of[digest] = path
            distinct.append(path)
    repeats = [first_of[hashlib.sha256(open(p, "rb").read()).digest()] for p in paths]
    with multiprocessing.Pool(int(os.environ.get("JOBS", "2"))) as pool:
        results = dict(zip(distinct, pool.map(sizes_of, distinct, chunksize=8)))
    total = sum(os.path.getsize(p) for p in paths)
    print(f"{len(paths)} files, {total / 1e6:.1f} MB, {len(distinct)} distinct contents "
          f"({sum(os.path.getsize(p) for p in distinct) / 1e6:.1f} MB)")
    # A file that does not shrink is stored as it is.
    def stored(path, i):
        return min(results[path][i], os.path.getsize(path))
    base_all = sum(stored(p, 0) for p in repeats)
    for i, name in enumerate(VARIANTS):
        once = sum(stored(p, i) for p in distinct)
        every = sum(stored(p, i) for p in repeats)
        print(f"{name:16s} distinct contents {once / 1e6:7.2f} MB; every entry {every / 1e6:7.2f} MB "
              f"({every / base_all:.3f} x the build's)")
    solid = lzma.compress(b"".join(open(p, "rb").read() for p in distinct), format=lzma.FORMAT_RAW,
                          filters=[{"id": lzma.FILTER_LZMA2, "dict_size": DICT, "lc": 3, "lp": 0, "pb": 2,
                                    "mode": lzma.MODE_NORMAL, "nice_len": WORD, "mf": lzma.MF_BT4}])
    print(f"{'solid':16s} distinct contents {len(solid) / 1e6:7.2f} MB in one stream "
          f"({len(solid) / base_all:.3f} x the build's every-entry size)")


if __name__ == "__main__":
    main()
