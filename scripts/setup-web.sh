#!/usr/bin/env bash
# Installs what the browser build and its test need, only what is missing: the distribution's
# emscripten, picture readers and browser, and two node modules in a folder of the build
# (acorn for the optimiser, playwright-core to drive the installed browser; no browser download).
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(emscripten libstb-dev chromium nodejs npm python3)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    # node and npm may come from elsewhere than the distribution
    if { [ "$p" = nodejs ] && command -v node >/dev/null; } || { [ "$p" = npm ] && command -v npm >/dev/null; }; then
      continue
    fi
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
tools="${WEB_TOOLS:-${BUILD:-build}/web-tools}"
if [ ! -d "$tools/node_modules/acorn" ] || [ ! -d "$tools/node_modules/playwright-core" ]; then
  mkdir -p "$tools"
  cp web/tools-package.json "$tools/package.json"
  npm install --prefix "$tools" --no-audit --no-fund --silent
fi
