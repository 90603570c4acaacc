#pragma once
// BenchGame: a headless game for benchmarks — the project's assets, every platform and game type, the platform
// services, and a settings file of its own that is removed with it.
#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "publisher/PublisherTypes.h"

struct BenchGame {
  BenchGame() {
    static std::atomic<int> counter{0};
    rc::Log::setStderr(false);
    folder = std::filesystem::temp_directory_path() /
             ("ricochet-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    rc::EngineConfig config;
    config.assetDir = std::string(RICOCHET_SOURCE_DIR) + "/assets";
    engine = std::make_unique<rc::Engine>(config);
    rc::registerPlatformTypes(engine->types());
    registerPublisherTypes(engine->types());
    registerGameTypes(engine->types());
    rc::PlatformOptions options;
    options.settingsPath = (folder / "settings.db").string();
    rc::installPlatformServices(*engine, options);
  }
  ~BenchGame() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  std::unique_ptr<rc::Engine> engine;
  std::filesystem::path folder;
};
