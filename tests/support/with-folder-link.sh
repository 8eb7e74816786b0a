#!/bin/sh
# Runs a command with FOLDER holding a folder "real" and a link "alias" to it,
# made here: a Windows program under Wine cannot make a link. FOLDER goes
# afterwards, however the command ended.
# Usage: with-folder-link.sh FOLDER COMMAND [ARGUMENTS...]
folder=$1
shift
rm -rf "$folder" && mkdir -p "$folder/real" && ln -s real "$folder/alias" || exit 1
"$@"
rc=$?
rm -rf "$folder"
exit $rc
