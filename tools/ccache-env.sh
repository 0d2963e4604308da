# Sourced by setup.sh and test.sh from the top of the tree. The compiler cache serves every
# checkout alike: paths under the checkout are hashed relative to it and the build folder's own
# path is left out, so a fresh clone in another folder hits the entries an earlier one made.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
