# Lumo: the two commands of the README, and their set-up.
BUILD ?= build
PACKAGES = cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n libzip-dev xorriso \
           poppler-utils libreoffice-writer-nogui xvfb xauth imagemagick libbenchmark-dev \
           fonts-dejavu-core fonts-liberation
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test bench clean

setup:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: setup $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/lumo

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=120000 \
	  ctest --output-on-failure --timeout 300 -j $(JOBS)

bench: build
	$(BUILD)/bin/lumo-bench

clean:
	rm -rf $(BUILD)
