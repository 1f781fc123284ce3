set(extra_libs composer module_audition s3m_writer PkgConfig::OPENMPT)
