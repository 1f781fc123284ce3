set(extra_libs sound s3m_writer)
