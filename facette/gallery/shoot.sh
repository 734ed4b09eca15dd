#!/usr/bin/env bash
# Photographs the control gallery on a virtual X display.
# Usage: shoot.sh <facette_gallery program> <output png>
# Also saves the message box beside it as <output>-message.png.
set -euo pipefail
program=$1
output=$2
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1400x900x24" "$program" --grab "$output" --grab-message "${output%.png}-message.png"
