# One command per job; the real build lives in CMake.
#   make run            build and start the window
#   make test           build and run the whole suite headless
#   make test SANITIZE=1  the same under AddressSanitizer and UBSan
#   make bench          build and run the benchmarks
#   make install        install under PREFIX (default /usr/local), DESTDIR honoured
#   make package        build the Debian package with CPack, in the build folder

SANITIZE ?= 0
JOBS ?= $(shell nproc)
ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DCLEARLINES_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD_DIR ?= build
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

PREFIX ?= /usr/local

# Build: compiler, Qt, uchardet to tell legacy encodings apart (found through
# pkg-config), help2man for the filter's manual page.
# Program: Qt's own Russian translations for the standard dialogs; the Russian
# hunspell dictionary and the hunspell and Snowball libraries for word forms.
# Tests: a font, a display server with a window manager, wmctrl to close the
# window through it and x11-utils to read its frame, desktop-file-validate,
# GNU parallel for the filter's recipe. Benchmarks: ripgrep to compare the
# filter with.
# Package: dpkg-shlibdeps (dpkg-dev) and file, which CPack uses to find the programs.
PACKAGES := cmake make g++ qtbase5-dev qtbase5-dev-tools libuchardet-dev pkg-config help2man \
	qttranslations5-l10n hunspell-ru libhunspell-dev libstemmer-dev \
	fonts-dejavu-core xvfb openbox wmctrl x11-utils desktop-file-utils parallel \
	ripgrep \
	dpkg-dev file
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test bench install package clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing:$$missing"; \
		$(SUDO) apt-get update -q && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/clearlines

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/clearlines-bench

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: build
	cd $(BUILD_DIR) && cpack

clean:
	rm -rf build build-sanitize
