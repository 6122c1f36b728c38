# What the scripts share. Sourcing it moves to the top of the repository.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_packages=(g++ make cmake bison libsdl2-dev netpbm)
test_packages=(libgtest-dev libgmock-dev xvfb xdotool x11-apps parallel time)

# install_packages NAME...: those of the Debian packages that are missing.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian; make sure that you have the likes of: $*"
        return
    fi
    local package missing=() as_root=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installing missing packages: ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends "${missing[@]}" >/dev/null
}

# build FOLDER TARGET [CMAKE-OPTION...]: shows what it compiles, and nothing when all is up to date.
build() {
    local folder=$1 target=$2
    shift 2
    echo "Building $target in $folder/"
    cmake -S . -B "$folder" "$@" >/dev/null
    cmake --build "$folder" --target "$target" --parallel "$(nproc)" | sed -u '/Built target/d'
}

run_tests() {
    ctest --test-dir "$1" --parallel "$(nproc)" --output-on-failure --no-tests=error
}
