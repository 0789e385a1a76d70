# veldmoor_npm_ci(TARGET SOURCE_DIR NPM_DIR OUTPUT COMMENT): a target that
# installs into NPM_DIR the packages the lock file in SOURCE_DIR pins, from the
# npm registry at build time and exactly as pinned, without running their
# scripts. OUTPUT is a file of the installed packages that stands for them.
find_program(NPM npm REQUIRED)

function(veldmoor_npm_ci target source_dir npm_dir output comment)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${npm_dir}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source_dir}/package.json ${source_dir}/package-lock.json
                ${npm_dir}
        # Not WORKING_DIRECTORY: Makefile generators enter it before the first
        # command has made it.
        COMMAND ${CMAKE_COMMAND} -E chdir ${npm_dir} ${NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
        COMMAND ${CMAKE_COMMAND} -E touch ${output}
        DEPENDS ${source_dir}/package.json ${source_dir}/package-lock.json
        COMMENT ${comment}
        VERBATIM)
    add_custom_target(${target} DEPENDS ${output})
endfunction()
