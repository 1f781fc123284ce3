set(extra_libs platform s3m_writer)
