#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command under an X server of its own (Xvfb, 1280x1024, 24 bits), with Qt on X11.
# Usage: under_xvfb.sh <command> [arguments...]
set -euo pipefail

source "$(dirname "$(realpath "$0")")/lib.sh"
need_tools Xvfb

begin_work
start_xvfb

"$@"
