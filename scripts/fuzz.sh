#!/usr/bin/env bash
# Builds the reply-decoder fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for the given number of seconds
# (default 30; the diagnostic dumpers four times as long), starting from the hand-written byte fixtures. Any finding fails the run and
# leaves its input in build/fuzz/findings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$root/build/fuzz"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
  -DQV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target qv_fuzz_targets

# Seeds: each fixture of the target's folders, behind the bytes that target reads first.
seeds="$build/seeds"
rm -rf "$seeds"
python3 - "$root/tests/fixtures/bytes" "$seeds" <<'PY'
import os, sys
fixtures, seeds = sys.argv[1], sys.argv[2]

def read(path):
    data, pos, sizing = bytearray(), 0, False
    for line in open(path):
        for token in line.split('#')[0].split():
            if sizing:
                data, sizing = bytearray(int(token, 0)), False
            elif token == 'size':
                sizing = True
            elif token.startswith('@'):
                pos = int(token[1:], 0)
            else:
                data[pos] = int(token, 16)
                pos += 1
    return bytes(data)

targets = {
    'fuzz_vpd83': [('vpd83', b'')],
    'fuzz_mode_pages': [('mode-sense10', b'')],
    'fuzz_lun_lists': [('lun-reports', b'\x00'), ('lun-reports', b'\x01')],
    'fuzz_sense': [('sense', b'\x02\x00')],
    'fuzz_scsi_pages': [('log-pages', b'\x00'), ('element-descriptors', b'\x01\x40'),
                        ('enclosure-components', b'\x02'), ('read-sob', b'\x03'), ('read-sob', b'\x04'),
                        ('host-attributes', b'\x05'), ('host-modes', b'\x05'), ('acl', b'\x05')],
    'fuzz_ata_nvme': [('ata-identify', bytes(11))],
    'fuzz_drive_logs': [('ris-area', b'\x00\x00\x00'), ('workload-log', b'\x01\x00\x00'),
                        ('ata-log-directory', b'\x02\x00\x00'), ('nvme-health', b'\x03\x00\x00'),
                        ('nvme-identify', b'\x03\x00\x00'), ('erase-state', b'\x04\x03\x00'),
                        ('mnp-statistics', b'\x05\x00\x00'), ('vpd83', b'\x06\x00\x00')],
    # The first byte picks the dumper; the next four give a controller of 64 logical and 238
    # physical devices (32 and 128 for the fixtures of one structure).
    'fuzz_diagnostic_dumps': [('key-records', b'\x00\x20\x00\x80\x00')]
                             + [('diagnostic-dumps', bytes([selector]) + b'\x40\x00\xee\x00')
                                for selector in range(17)]
                             + [('physical-drive-status', b'\x0a\x20\x00\x80\x00'),
                                ('bus-parameters', b'\x09\x20\x00\x81\x00'),
                                ('subsystem-parameters', b'\x06\x20\x00\x80\x00'),
                                ('vpd83', b'\x0d\x20\x00\x80\x00'),
                                ('mode-sense10', b'\x0f\x20\x00\x80\x00'),
                                ('enclosure-components', b'\x0b\x20\x00\x80\x00'),
                                ('element-descriptors', b'\x0c\x20\x00\x80\x00'),
                                ('controller-parameters', b'\x10\x21\x00\x80\x00')],
    # Selector 0: a sample (record-offset flag, logical and physical counts); 1: one area of nine
    # blocks, then a controller of 256 drives; 2: a workload log.
    'fuzz_diagnostic_logs': [('pms-sample', b'\x00\x01\x03\x02'), ('ris-area', b'\x01\x01\x09'),
                             ('workload-log', b'\x02')],
}
for target, sources in targets.items():
    os.makedirs(os.path.join(seeds, target), exist_ok=True)
    for folder, prefix in sources:
        for name in sorted(os.listdir(os.path.join(fixtures, folder))):
            # The zeros closing a fixture only slow the fuzzer down: replies are zero-padded anyway.
            seed = prefix + (read(os.path.join(fixtures, folder, name)).rstrip(b'\0') or b'\0')
            out = os.path.join(seeds, target, '%s-%s-%s' % (folder, prefix.hex(), name[:-4]))
            open(out, 'wb').write(seed)
os.makedirs(os.path.join(seeds, 'fuzz_srecord'), exist_ok=True)
open(os.path.join(seeds, 'fuzz_srecord', 'records'), 'wb').write(
    b'\r\nS00600004844521B\r\nS30900000000DEADBEEFD0\r\nS70500000000FA\r\n')
PY

# The sanitizer's defaults suit one run, not millions: every freed block waits in a quarantine of
# 256 MB (fresh pages for each input that builds a tree of thousands of nodes), each new block is
# filled, and 30 frames are kept per allocation. The dumpers' largest trees free about 1 MB per
# input (a drive status or bus parameters reply full of PHYs, bays and drives), so a quarantine
# of 4 MB still holds what one input frees and a use after a free within an input is still
# caught, while a larger one only spreads the blocks over more pages. Two frames per allocation
# and free are enough to tell a finding apart; unwinding and storing more costs a large share of
# each of the thousands of allocations per input. A finding is run again with the defaults to
# read its whole report.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=4:max_malloc_fill_size=0:malloc_context_size=2}"

# The decoders run a million inputs in the time the diagnostic dumpers, which build a tree for
# each reply, run some thousands: the dumpers get four shares of the time.
findings="$build/findings"
mkdir -p "$findings"
for target in fuzz_vpd83 fuzz_mode_pages fuzz_lun_lists fuzz_sense fuzz_scsi_pages fuzz_ata_nvme fuzz_srecord \
    fuzz_drive_logs fuzz_diagnostic_dumps fuzz_diagnostic_logs; do
  shares=1
  [ "$target" = fuzz_diagnostic_dumps ] && shares=4
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: $((seconds * shares))s"
  "$build/tests/fuzz/$target" -max_total_time="$((seconds * shares))" -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$corpus" "$seeds/$target"
done
