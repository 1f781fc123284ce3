set(extra_libs s3m_writer PkgConfig::SDL2)  # SDL: the real-time tests look at its audio state
