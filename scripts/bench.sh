#!/usr/bin/env bash
# Runs every benchmark of the build; one that fails does not keep the others
# from running, and the script then ends with a failure.
set -euo pipefail
build_dir=${1:-build}
# Benchmarks that draw need no screen.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Where the session names no runtime folder Qt accepts (a console, a container,
# root), Qt warns at every start and leaves $TMPDIR/runtime-<user> behind: the
# benchmarks get a private one (mktemp makes it 0700), gone when they end.
if ! [[ -d ${XDG_RUNTIME_DIR:-} && -O $XDG_RUNTIME_DIR && $(stat -c %a "$XDG_RUNTIME_DIR") = 700 ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d -t vorel-bench-runtime.XXXXXX)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
fi
found=0
failed=()
for bench in "$build_dir"/bench/bench_*; do
    # CMake keeps bench_*_autogen folders beside the programs: only files run.
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    found=1
    echo "== $(basename "$bench")"
    "$bench" || failed+=("$(basename "$bench")")
done
if [ "$found" -eq 0 ]; then
    echo "no benchmark programs in $build_dir/bench" >&2
    exit 1
fi
if [ "${#failed[@]}" -gt 0 ]; then
    echo "failed: ${failed[*]}" >&2
    exit 1
fi
