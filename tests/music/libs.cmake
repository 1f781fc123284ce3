set(extra_libs s3m_writer)
