#pragma once
// The generated set packed by our archive writer into "vantorin.dat" in a folder of this build
// (other checkouts run their tests at the same time) and opened as the demo opens it.
#include <fstream>
#include <string>
#include <vector>

#include "content_set.h"
#include "pack/archive.h"
#include "packer/archive_writer.h"
#include "support/temp_dir.h"

struct PackedContent {
  test::TempDir dir;
  PackArchive archive;  // closed before the folder goes
  int opened = 0;       // what PackArchive::open said

  explicit PackedContent(const content::ContentSet& set) {
    std::vector<ArchiveMember> members;
    for (const content::Asset& a : set.assets) members.push_back(makeMember(memberName(a.name), a.bytes));
    const std::string path = dir.file("vantorin.dat");
    const std::vector<uint8_t> file = layoutArchive(members);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    opened = archive.open(path.c_str());
  }
};
