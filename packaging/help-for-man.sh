#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# What PROGRAM answers to OPTION (--help or --version), as help2man is to read it: the help's
# paragraph that starts "Exit status:" is marked "*Exit status*", help2man's sign for a section
# of its own, so that the page has an EXIT STATUS section made from the help itself.
# usage: help-for-man.sh PROGRAM OPTION
set -eu
answer=$("$1" "$2")
printf '%s\n' "$answer" | sed 's/^Exit status: /*Exit status*\n/'
