#!/bin/sh
# Starts BriloPro in its data folder: ~/BriloPro, or the folder given as the
# argument. On the first start, when the folder holds neither table, the
# setup program creates both empty; tables that exist are never touched. A
# folder with Baglanti.ini keeps its tables on the server that file names.
set -eu
programs=$(dirname "$(readlink -f "$0")")
data_dir=${1:-"$HOME/BriloPro"}

mkdir -p "$data_dir"
cd "$data_dir"
if [ ! -e Baglanti.ini ] && [ ! -e Veri.db ] && [ ! -e Ayar.db ]; then
  "$programs/BriloProKur"
fi
exec "$programs/BriloPro"
