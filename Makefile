# A front for CMake, for tools that build an engine with "make": the Release engine,
# without the tests (no GoogleTest needed), in a build folder of its own.
#
#   make -j8                                the program at ./kovrant
#   make -j8 EXE=out/kovrant-dev CXX=g++    the program at EXE, built by CXX
#   make clean                              removes the build folder and EXE
#
# The sources and flags are CMake's; this file only passes EXE and CXX on. Parallel
# jobs reach the build through make's own job server.

EXE ?= kovrant
BUILD_DIR ?= build/make

# The compiler is passed on only when it was chosen, not make's built-in default; one
# other than the build folder was made with starts that folder afresh. Without a choice
# the folder keeps the compiler it has.
ifneq ($(filter environment command line,$(origin CXX)),)
COMPILER := -DCMAKE_CXX_COMPILER=$(CXX)
endif
ifeq ($(OS),Windows_NT)
PROGRAM := $(BUILD_DIR)/kovrant.exe
else
PROGRAM := $(BUILD_DIR)/kovrant
endif

.PHONY: all build clean
all: build
	@mkdir -p "$(dir $(EXE))"
	cp "$(PROGRAM)" "$(EXE)"

build:
ifdef COMPILER
	@if [ "$$(cat "$(BUILD_DIR)/compiler" 2>/dev/null)" != "$(CXX)" ]; then rm -rf "$(BUILD_DIR)"; fi
endif
	cmake -S . -B "$(BUILD_DIR)" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DKOVRANT_TESTS=OFF $(COMPILER)
ifdef COMPILER
	@echo "$(CXX)" >"$(BUILD_DIR)/compiler"
endif
	+cmake --build "$(BUILD_DIR)" --target kovrant

clean:
	rm -rf "$(BUILD_DIR)" "$(EXE)"
