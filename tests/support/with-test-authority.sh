#!/bin/sh
# Runs a command that trusts the stand-in's test authority besides the system's
# own, in a private mount namespace: the product's TLS settings stay libcurl's
# defaults, and nothing outside this command sees the change.
# usage: with-test-authority.sh STANDIN_DIR COMMAND...
dir=$1
shift
bundle="$dir/trusted.pem"
cat /etc/ssl/certs/ca-certificates.crt "$dir/ca.pem" > "$bundle"
exec unshare -m sh -c 'mount --bind "$0" /etc/ssl/certs/ca-certificates.crt && exec "$@"' "$bundle" "$@"
