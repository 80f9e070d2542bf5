# Lumo: the two commands of the README, and their set-up.
BUILD ?= build
BUILD_QT5 ?= build-qt5
JOBS ?= $(shell nproc)

# Debian packages, one set per variable and one package per line, so that additions merge cleanly.
# What building and running need:
PACKAGES_BUILD = \
	cmake \
	ninja-build \
	g++ \
	pkg-config \
	qt6-base-dev \
	qt6-translations-l10n \
	libzip-dev \
	xorriso \
	fonts-dejavu-core \
	fonts-liberation \
	libxlsxwriter-dev \
	qt6-charts-dev \
	libqt6opengl6-dev
# The same for the Qt 5.15 build (make test-qt5):
PACKAGES_QT5 = \
	qtbase5-dev \
	qttranslations5-l10n \
	libqt5charts5-dev
# What only the tests, the benchmarks, the screenshots and the packages use:
PACKAGES_TEST = \
	poppler-utils \
	libreoffice-writer-nogui \
	libreoffice-calc-nogui \
	xvfb \
	xauth \
	imagemagick \
	xdotool \
	libbenchmark-dev \
	python3 \
	desktop-file-utils \
	dpkg-dev \
	file \
	rpm \
	chromium \
	chromium-driver \
	python3-selenium

# Installs the packages of the given sets that are missing; without a way to install
# (no apt-get, no root and no sudo) it names them and stops.
define install_packages
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -z "$$missing" ]; then exit 0; fi; \
	if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then \
	  echo "This system has no Debian package tool (apt-get, dpkg). Install these packages, or"; \
	  echo "their equivalents, with the system's own tool and run make again:"; \
	  echo " $$missing"; exit 1; \
	fi; \
	if [ "$$(id -u)" = 0 ]; then sudo=""; \
	elif command -v sudo >/dev/null 2>&1; then sudo=sudo; \
	else \
	  echo "These packages are missing and installing them needs root (there is no sudo):"; \
	  echo " $$missing"; \
	  echo "Ask the administrator: apt-get install$$missing"; exit 1; \
	fi; \
	echo "Installing:$$missing"; \
	$$sudo apt-get update -qq && \
	DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends $$missing
endef

.PHONY: setup setup-test setup-qt5 configure build run test test-qt5 bench package screenshots clean

setup:
	$(call install_packages,$(PACKAGES_BUILD))

setup-test: setup
	$(call install_packages,$(PACKAGES_TEST))

setup-qt5: setup-test
	$(call install_packages,$(PACKAGES_QT5))

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(BUILD_QT5)/build.ninja:
	cmake -S . -B $(BUILD_QT5) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_QT=5

configure: setup $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/lumo

test: setup-test build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=120000 \
	  ctest --output-on-failure --timeout 300 -j $(JOBS)

test-qt5: setup-qt5 $(BUILD_QT5)/build.ninja
	cmake --build $(BUILD_QT5) -j $(JOBS)
	cd $(BUILD_QT5) && QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=120000 \
	  ctest --output-on-failure --timeout 300 -j $(JOBS)

bench: setup-test build
	tools/bench_table.py $(BUILD)/bin/lumo-bench $(BUILD)/bin/lumo-bench-pdf bench/table.txt

# The .deb and the .rpm of the build (binaries stripped, installed under /usr).
package: setup-test build
	cd $(BUILD) && cpack
	@ls -1 $(BUILD)/lumo*.deb $(BUILD)/lumo*.rpm

# The pictures of the README, taken under a virtual display.
screenshots: setup-test build
	tools/screenshots.sh $(BUILD)/bin docs

# The database of make run lives in build/bin/base: it is kept, never deleted with the build.
clean:
	@for b in $(BUILD) $(BUILD_QT5); do \
	  [ -d "$$b" ] || continue; \
	  if [ -d "$$b/bin/base" ]; then \
	    find "$$b" -mindepth 1 -maxdepth 1 ! -name bin -exec rm -rf {} +; \
	    find "$$b/bin" -mindepth 1 -maxdepth 1 ! -name base -exec rm -rf {} +; \
	    echo "$$b: removed the build; kept the database in $$b/bin/base"; \
	  else \
	    rm -rf "$$b"; echo "$$b: removed"; \
	  fi; \
	done

# --- Sanitizers and fuzzing, each in a build folder of its own -----------------------
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = tagged workfile schoolfile templates nominations config render carrier
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# What the fuzzers add to the test packages:
PACKAGES_FUZZ = \
	clang \
	libclang-rt-14-dev

.PHONY: setup-fuzz test-asan fuzz fuzz-build

setup-fuzz: setup-test
	$(call install_packages,$(PACKAGES_FUZZ))

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_SANITIZE=ON

test-asan: setup-test $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=240000 \
	  ctest --output-on-failure --timeout 600 -j $(JOBS)

$(FUZZ_BUILD)/build.ninja:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_FUZZ=ON

fuzz-build: setup-fuzz $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

# Each target for FUZZ_SECONDS from its seeds, JOBS at a time (fuzz/run.sh says what fails).
fuzz: fuzz-build
	@printf '%s\n' $(FUZZ_TARGETS) | xargs -P $(JOBS) -I{} fuzz/run.sh {} $(FUZZ_SECONDS) $(FUZZ_BUILD)
