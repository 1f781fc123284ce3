// libopenmpt's C functions that the sound kit calls, for the web build: they run on the page's
// own libopenmpt (a separate WebAssembly instance, Module.openmpt, set up by page.js before the
// program starts). Module handles are that instance's pointers; data crosses by copying.
mergeInto(LibraryManager.library, {
  $openmptCopyIn: function(bytes) {
    var lib = Module.openmpt;
    var ptr = lib._malloc(bytes.length);
    lib.HEAPU8.set(bytes, ptr);
    return ptr;
  },
  $openmptString: function(text) {
    return openmptCopyIn(new TextEncoder().encode(text + '\0'));
  },

  // Log and error callbacks cannot cross instances: the page's libopenmpt logs quietly itself.
  openmpt_log_func_silent: function(message, user) {},
  openmpt_error_func_ignore: function(error, user) { return 0; },

  openmpt_module_create_from_memory2__deps: ['$openmptCopyIn'],
  openmpt_module_create_from_memory2: function(data, size, logfunc, loguser, errfunc, erruser, error,
                                               errorMessage, ctls) {
    // Making a module takes milliseconds and cannot yield: the sound queue is topped up first,
    // and again after, so that the module, played next, starts as far ahead of the audio clock
    // as all other sound (the picture is shown that much later). The kit mixes outside its
    // lock here, as its output thread would.
    Module.page.topUpAudio();
    var lib = Module.openmpt;
    var copy = openmptCopyIn(HEAPU8.subarray(data, data + size));
    var errorSlot = lib._malloc(4);
    var module = lib._openmpt_module_create_from_memory2(copy, size, 0, 0, 0, 0, errorSlot, 0, 0);
    if (error) HEAP32[error >> 2] = lib.HEAP32[errorSlot >> 2];
    if (errorMessage) HEAP32[errorMessage >> 2] = 0;
    lib._free(errorSlot);
    lib._free(copy);
    if (module) Module.openmptModules = (Module.openmptModules || 0) + 1;
    Module.page.topUpAudio();
    return module;
  },

  openmpt_module_destroy: function(module) { Module.openmpt._openmpt_module_destroy(module); },

  openmpt_module_get_metadata__deps: ['$openmptString'],
  openmpt_module_get_metadata: function(module, key) {
    var lib = Module.openmpt;
    var name = openmptString(UTF8ToString(key));
    var value = lib._openmpt_module_get_metadata(module, name);
    lib._free(name);
    if (!value) return 0;
    var text = lib.UTF8ToString(value);
    lib._openmpt_free_string(value);
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  },
  openmpt_free_string: function(text) { _free(text); },

  openmpt_module_set_repeat_count: function(module, count) {
    return Module.openmpt._openmpt_module_set_repeat_count(module, count);
  },
  openmpt_module_set_render_param: function(module, param, value) {
    return Module.openmpt._openmpt_module_set_render_param(module, param, value);
  },
  // The 64-bit value arrives as two 32-bit halves; the page's build takes a BigInt.
  openmpt_module_ctl_set_integer__deps: ['$openmptString'],
  openmpt_module_ctl_set_integer: function(module, ctl, low, high) {
    var lib = Module.openmpt;
    var name = openmptString(UTF8ToString(ctl));
    var value = (BigInt(high) << BigInt(32)) | BigInt(low >>> 0);
    var result = lib._openmpt_module_ctl_set_integer(module, name, BigInt.asIntN(64, value));
    lib._free(name);
    return result;
  },

  $openmptRead: function(read, module, rate, frames, channels, out) {
    var lib = Module.openmpt;
    var bytes = frames * channels * 2;
    if (!Module.openmptBuffer || Module.openmptBuffer.bytes < bytes) {
      if (Module.openmptBuffer) lib._free(Module.openmptBuffer.ptr);
      Module.openmptBuffer = {ptr: lib._malloc(bytes), bytes: bytes};
    }
    var ptr = Module.openmptBuffer.ptr;
    var made = read(module, rate, frames, ptr);
    HEAP16.set(lib.HEAP16.subarray(ptr >> 1, (ptr >> 1) + made * channels), out >> 1);
    return made;
  },
  openmpt_module_read_mono__deps: ['$openmptRead'],
  openmpt_module_read_mono: function(module, rate, frames, mono) {
    return openmptRead(Module.openmpt._openmpt_module_read_mono, module, rate, frames, 1, mono);
  },
  openmpt_module_read_interleaved_stereo__deps: ['$openmptRead'],
  openmpt_module_read_interleaved_stereo: function(module, rate, frames, out) {
    return openmptRead(Module.openmpt._openmpt_module_read_interleaved_stereo, module, rate, frames, 2, out);
  },
});
