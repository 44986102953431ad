# Wraps the CMake presets. `make run` and `make test` install what is missing first.
SHELL := /bin/bash
.DEFAULT_GOAL := run

FRAME_PNG := $(CURDIR)/build/default/last-frame.png
DATA_FOLDER := $(CURDIR)/build/default/data

.PHONY: deps deps-linux build build-windows build-debug build-fuzz run test fuzz format \
        format-check clean release installables install uninstall deb

# Every package that building and testing need; `deps-linux` only those of the Linux programs.
deps:
	@tools/install-deps.sh

deps-linux:
	@tools/install-deps.sh linux

build: deps
	cmake --preset default
	cmake --build --preset default

build-windows: deps
	cmake --preset windows
	cmake --build --preset windows

build-debug: deps
	cmake --preset debug
	cmake --build --preset debug

build-fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

# The Windows release in build/release: a ZIP (screensaver, data package, read-me) and the
# installer.
release: build-windows
	cmake --build --preset windows --target tavren_release

# With a display: the renderer, full screen (Escape or a mouse move ends it).
# Without one: a short offscreen run that writes the last frame as PNG and prints its path.
run: build
	@if [ -n "$$DISPLAY" ] && xdpyinfo >/dev/null 2>&1; then \
	  TAVREN_DATA=$(DATA_FOLDER) build/default/bin/Tavren.pex; \
	else \
	  build/default/bin/tavren-tool render --data $(DATA_FOLDER) --size 1280x720 --frames 120 \
	    --fps 60 --out $(FRAME_PNG); \
	fi

test: format-check build build-windows release build-debug build-fuzz
	ctest --preset default
	ctest --preset debug -L "unit|headless"
	tools/run-fuzzers.sh 30

# Every fuzz target for FUZZ_SECONDS seconds each (default 600).
FUZZ_SECONDS ?= 600
fuzz: build-fuzz
	tools/run-fuzzers.sh $(FUZZ_SECONDS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails on any difference from the checked-in style.
format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# Run as root (sudo) in a tree of another user's, the build runs as that user, so that no file
# of root's is left in the tree.
TREE_OWNER := $(shell stat -c %U .)
AS_OWNER := $(if $(filter 0,$(shell id -u)),$(if $(filter root,$(TREE_OWNER)),,runuser -u $(TREE_OWNER) --))

# What an install takes from the Linux build, built where missing: the renderer and its data.
# A build folder made here leaves the tests out; `make build` brings them in again.
installables: deps-linux
	@[ -f build/default/CMakeCache.txt ] || $(AS_OWNER) cmake --preset default -DBUILD_TESTING=OFF
	$(AS_OWNER) cmake --build build/default --target tavren_installables

# The renderer as a screensaver under PREFIX (DESTDIR for a staging tree), stripped: see
# cmake/LinuxInstall.cmake for the layout.
PREFIX ?= /usr/local
install: installables
	DESTDIR="$(DESTDIR)" cmake --install build/default --prefix "$(PREFIX)" --strip
	@[ -z "$(AS_OWNER)" ] || chown "$(TREE_OWNER):" build/default/install_manifest.txt

uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/libexec/xscreensaver/tavren" "$(DESTDIR)$(PREFIX)/bin/tavren" \
	  "$(DESTDIR)$(PREFIX)/share/xscreensaver/config/tavren.xml" \
	  "$(DESTDIR)$(PREFIX)/share/applications/screensavers/tavren.desktop" \
	  "$(DESTDIR)$(PREFIX)/share/man/man6/tavren.6.gz"
	rm -rf "$(DESTDIR)$(PREFIX)/share/tavren" "$(DESTDIR)$(PREFIX)/share/doc/tavren"

# The Debian package of the same install under /usr: build/deb/tavren_<version>_<arch>.deb
# (cmake/LinuxPackage.cmake).
deb: installables
	$(AS_OWNER) cpack --config build/default/CPackConfig.cmake -B build/deb
	@rm -rf build/deb/_CPack_Packages

clean:
	rm -rf build
