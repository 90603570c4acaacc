/*
 * Turns a JSON file from the resources directory into an object of the registered type the caller
 * asks for, and caches it by name. A first load checks the name, the type, the file and the
 * document in that order, then reads each field through its codec with a context that can resolve
 * templates. Later calls share the same object, so a change made through one pointer is seen by
 * all holders. A failed check throws LoadError.
 */
#include "platform/core/Asset.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/EngineDetail.h"
#include "platform/core/JsonValue.h"
#include "platform/core/SceneLoader.h"

namespace rc {

namespace {
// Assets refer to templates at most; object references have nothing to point at.
class AssetReadContext : public ReadContext {
public:
  explicit AssetReadContext(Engine& e) : engine_(e) {}
  SceneObject* object(std::string_view) override { return nullptr; }
  SceneObject* templateNamed(std::string_view name) override { return engine_.findTemplate(name); }
  Engine& engine() override { return engine_; }

private:
  Engine& engine_;
};
}  // namespace

std::shared_ptr<void> loadAssetData(Engine& engine, const std::string& name, std::type_index type) {
  return engine.loadAsset(name, type);
}

std::shared_ptr<void> Engine::loadAsset(const std::string& name, std::type_index type) {
  auto& assets = detail_->assets_;
  if (auto it = assets.find(name); it != assets.end()) {
    // The cache is keyed by name alone and hands out an untyped pointer, so this comparison is
    // what keeps a caller from getting data of a different type.
    if (it->second.first != type) throw LoadError("asset '" + name + "' is of another type");
    return it->second.second;
  }
  // The name becomes part of a file path below, so it is checked before the path is built.
  if (!SceneLoader::safeName(name)) throw LoadError("asset name '" + name + "' is not a plain name");
  const TypeInfo* t = types_.find(type);
  if (!t || !t->isAsset) throw LoadError("asset '" + name + "': its type is not a registered asset type");
  std::string path = config_.assetDir + "/resources/" + name + ".json";
  if (!std::filesystem::exists(path)) throw LoadError("no asset named '" + name + "' (" + path + ")");
  Value doc = parseJson(readFile(path, 16u << 20), path);
  if (!doc.isObject()) throw LoadError(Error("an asset file must be a JSON object").inFile(path));
  const Value* typeName = doc.find("type");
  if (!typeName || !typeName->isString() || typeName->asString() != t->name)
    throw LoadError(Error("\"type\" must be \"" + t->name + "\"").inFile(path));
  std::shared_ptr<void> data = t->createAsset();
  AssetReadContext ctx(*this);
  // Fields the document leaves out keep what createAsset gave them, while a key the type does not
  // know fails the load.
  for (const auto& [key, value] : doc.asObject()) {
    if (key == "type") continue;
    const FieldInfo* f = t->field(key);
    if (!f) throw LoadError(Error("unknown field '" + key + "'").under(t->name).inFile(path));
    try {
      f->codec->read(f->access(data.get()), value, ctx);
    } catch (const LoadError& e) {
      throw LoadError(Error(e.error()).under(t->name + "." + key).inFile(path));
    }
  }
  // Stored only after every field has been read, so a load that threw leaves no half-filled entry
  // behind.
  assets.insert_or_assign(name, std::make_pair(type, data));
  return data;
}

}  // namespace rc
