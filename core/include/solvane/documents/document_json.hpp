// The JSON form of documents and of their preferences, as the front end and
// the PDF writer read them. Readers are lenient: what is missing or invalid
// takes its default, as stored preferences and profiles require.
#pragma once

#include <string_view>

#include "solvane/api.hpp"
#include "solvane/documents/alignment.hpp"
#include "solvane/documents/frame.hpp"
#include "solvane/documents/model.hpp"
#include "solvane/documents/orientation_memory.hpp"
#include "solvane/documents/preview.hpp"

namespace solvane::documents {

Json document_to_json(const A4Document& doc);
A4Document document_from_json(const Json& j);

// A stored profile over the defaults.
Structure structure_from_json(const Json& j);
Json structure_to_json(const Structure& s);

Json setting_to_json(const CellSetting& s);
// Invalid parts dropped.
CellSetting setting_from_json(const Json& j);

// Invalid values and empty settings dropped; anything unreadable is empty.
AlignmentPreferences preferences_from_json(const Json& j);
Json preferences_to_json(const AlignmentPreferences& p);

// Missing or invalid entries take the recommended orientation of their type.
OrientationMemory orientation_memory_from_json(const Json& j);
Json orientation_memory_to_json(const OrientationMemory& m);

// A preference as stored: JSON text, or the value itself; unreadable text is null.
Json parse_stored(const Json& stored);

Json geometry_to_json(const PageGeometry& g);
Json preview_to_json(const std::vector<PreviewPage>& pages, std::string_view subtitle);
Json frame_to_json(const DocumentFrame& f);

}  // namespace solvane::documents
