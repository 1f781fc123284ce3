set(extra_libs sound PkgConfig::OPENMPT)
set(content_seeds data/mod1.s3m data/mod2.s3m data/mod3.s3m)
