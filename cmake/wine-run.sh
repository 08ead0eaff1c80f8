#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's private prefix.
# scripts/wine-env.sh sets the prefix up and keeps its server warm.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../scripts/wine-env.sh
source "$here/../scripts/wine-env.sh"
exec wine "$@"
