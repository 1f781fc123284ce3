set(extra_libs packwriter)
