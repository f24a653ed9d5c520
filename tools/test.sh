#!/usr/bin/env bash
# Builds every deliverable and runs every test. Installs what it needs on a fresh
# Debian machine first (as root), so it is the one command CI and developers run.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)

need_packages() {
    local missing=()
    for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "== installing: ${missing[*]}"
        if ! dpkg --print-foreign-architectures | grep -q i386; then dpkg --add-architecture i386; fi
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
}

need_packages cmake g++ libgtest-dev

# -- game tests: node with chess.js (tools/match) referees them, stockfish is the opponent.
command -v node >/dev/null || need_packages nodejs
command -v npm >/dev/null || need_packages npm
need_packages stockfish
npm ci --prefix tools/match --no-audit --no-fund >/dev/null
# -- end of the game-test step

echo "== linux-x64: build"
cmake -S . -B build/linux-x64 -DCMAKE_BUILD_TYPE=Release -DKOVRANT_WERROR=ON >/dev/null
cmake --build build/linux-x64 -j "$JOBS"
echo "== linux-x64: tests"
ctest --test-dir build/linux-x64 -j "$JOBS" --output-on-failure --timeout 600
