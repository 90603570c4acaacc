// JavaScript the game links (emcc --js-library). SDL's audio and timers call emscripten's helpers
// autoResumeAudioContext and dynCall from their own JavaScript, which does not tell the linker; emscripten's own
// SDL port asks for them, and the game does here, by calling ricochet_web_keep_sdl_helpers once.
mergeInto(LibraryManager.library, {
  ricochet_web_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  ricochet_web_keep_sdl_helpers: function () {},
});
