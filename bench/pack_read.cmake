set(extra_libs pack packwriter)
