#!/bin/sh
# Starts BriloPro in its data folder: ~/BriloPro, or the folder given as the
# argument. On the first start, when the folder holds neither table, the
# setup program creates both empty; tables that exist are never touched. A
# folder with Baglanti.ini keeps its tables on the server that file names.
set -eu
# The folder named is the folder used: never one that CDPATH finds elsewhere,
# and a name starting with "-" is a name, not an option.
unset CDPATH
programs=$(dirname -- "$(readlink -f -- "$0")")
if [ -n "${1:-}" ]; then
  data_dir=$1
elif [ -n "${HOME:-}" ]; then
  data_dir=$HOME/BriloPro
else
  echo "BriloProBaslat: HOME tanımlı değil, veri klasörü bulunamıyor. Klasörü belirtin: BriloProBaslat KLASÖR" >&2
  exit 2
fi
case $data_dir in
  /*) ;;
  *) data_dir=./$data_dir ;;
esac

mkdir -p -- "$data_dir"
cd -- "$data_dir"
if [ ! -e Baglanti.ini ] && [ ! -e Veri.db ] && [ ! -e Ayar.db ]; then
  "$programs/BriloProKur"
fi
exec "$programs/BriloPro"
