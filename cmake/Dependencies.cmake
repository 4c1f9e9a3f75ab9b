# Every third-party library comes from a Debian package (scripts/install-deps.sh).
# Their headers are included as system headers so -Werror applies to our code only.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(pugixml REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Bullet's pkg-config flags become a system include so its warnings stay out of -Werror.
add_library(skyroll_bullet INTERFACE)
target_include_directories(skyroll_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(skyroll_bullet INTERFACE ${BULLET_LINK_LIBRARIES})
