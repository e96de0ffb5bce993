#!/usr/bin/env bash
# Runs each fuzz target of BUILD/fuzz for SECONDS, from its seeds (delivered data, test fixtures
# and fuzz/seeds/TARGET) and the corpus it grew in earlier runs. A finding is kept as
# BUILD/findings/TARGET-crash-..., and the script then fails, after running the other targets.
# Usage: tools/run-fuzz.sh BUILD SECONDS TARGET...
set -uo pipefail
build=$(realpath "$1")
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)

seeds() {
    case $1 in
    archive_files | archive_round_trip | text_numbers | section_editor)
        echo "$root"/data/*.txt "$root"/tests/catalogue/fixtures/* ;;
    rtf_reader) echo "$root"/data/*.rtf "$root"/tests/reference/fixtures/*.rtf ;;
    esac
    if [ -d "$root/fuzz/seeds/$1" ]; then
        echo "$root/fuzz/seeds/$1"/*
    fi
}

# Options of a target of its own. The readers' target reads every input five times over, each
# archive padded to its full length: small inputs keep it fast, and the files at full size are
# archive_round_trip's.
options() {
    case $1 in
    archive_files) echo -max_len=1024 ;;
    # the sheet's keys and names, so that the reader is tried past its first refusals
    calculation_sheet) echo -dict="$root/fuzz/calculation_sheet.dict" ;;
    esac
}

failed=()
mkdir -p "$build/findings" "$build/tmp"
for target in "$@"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    # shellcheck disable=SC2046
    cp -n $(seeds "$target") "$corpus"/ 2>/dev/null
    # The targets' scratch folders go here, and with it whatever a crash left behind; in memory
    # when the machine has it, since the archive writers sync every file they write.
    scratch_base="$build/tmp"
    [ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
    scratch=$(mktemp -d "$scratch_base/varenzo-fuzz-$target-XXXXXX")
    log="$build/fuzz-$target.log"
    # shellcheck disable=SC2046
    TMPDIR="$scratch" "$build/fuzz/fuzz_$target" "$corpus" $(options "$target") \
        -max_total_time="$seconds" \
        -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" >"$log" 2>&1
    status=$?
    rm -rf "$scratch"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $target: status $status, ${runs:-?} executions in ${seconds}s"
    if [ $status -ne 0 ]; then
        failed+=("$target")
        grep -E "ERROR|fuzz check failed|SUMMARY|Test unit written" "$log" | head -20
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz findings in: ${failed[*]} (logs $build/fuzz-TARGET.log, inputs $build/findings/)"
    exit 1
fi
