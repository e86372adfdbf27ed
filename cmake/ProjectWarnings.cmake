# Our own targets link project_warnings; third-party code keeps its own flags.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra -Werror)
