set(extra_libs packwriter demo_timeline)
