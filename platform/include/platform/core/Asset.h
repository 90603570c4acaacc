#pragma once
// Asset<T>: a handle to a data asset — an object of a registered asset type read from
// assets/resources/<Name>.json ({ "type": "TypeName", field: value, ... }) — written "$Name" in scene files.
// Assets are loaded once per engine and shared; they are read-only for their users.
#include <memory>
#include <string>

#include "platform/core/TypeRegistry.h"

namespace rc {

template <class T>
class Asset {
public:
  Asset() = default;
  Asset(std::string name, std::shared_ptr<const T> data) : name_(std::move(name)), data_(std::move(data)) {}
  const T* get() const { return data_.get(); }
  const T* operator->() const { return data_.get(); }
  const T& operator*() const { return *data_; }
  explicit operator bool() const { return data_ != nullptr; }
  const std::string& name() const { return name_; }
  bool operator==(const Asset& o) const { return data_ == o.data_; }

private:
  std::string name_;
  std::shared_ptr<const T> data_;
};

// Loads an asset of the registered type `type` by name; throws LoadError naming the file on any problem.
std::shared_ptr<void> loadAssetData(Engine& engine, const std::string& name, std::type_index type);

template <class T>
struct FieldTraits<Asset<T>> {
  static FieldCodec make() {
    FieldCodec c;
    c.typeName = "asset \"$Name\"";
    c.read = [](void* m, const Value& v, ReadContext& ctx) {
      auto& a = *static_cast<Asset<T>*>(m);
      if (v.isNull()) {
        a = Asset<T>();
        return;
      }
      if (!v.isString() || v.asString().size() < 2 || v.asString()[0] != '$')
        throw LoadError("expected an asset \"$Name\"");
      std::string name = v.asString().substr(1);
      a = Asset<T>(name, std::static_pointer_cast<const T>(loadAssetData(ctx.engine(), name, typeid(T))));
    };
    c.write = [](const void* m, WriteContext&) {
      const auto& a = *static_cast<const Asset<T>*>(m);
      return a ? Value("$" + a.name()) : Value();
    };
    c.copy = [](void* d, const void* s, const RemapContext&) {
      *static_cast<Asset<T>*>(d) = *static_cast<const Asset<T>*>(s);
    };
    return c;
  }
};

}  // namespace rc
